// Entry routine of the game program.
int main() { return 0; }
