// Sound effects: one decoded chunk each, and playing them by name from the registered sound groups.
#ifndef FRAMEWORK_MEDIA_SOUND_H
#define FRAMEWORK_MEDIA_SOUND_H

#include <SDL_mixer.h>

#include <map>

#include "framework/core/Debug.h"
#include "framework/core/File.h"
#include "framework/core/WString.h"
#include "framework/media/Mixer.h"

class CueListener;

// One sound effect: an Ogg (or other SDL_mixer chunk) file decoded into a
// Mix_Chunk it owns, with its own volume (0..128).
//
// The static part plays sounds by name. Every configuration registers the
// sounds it prepared as one group (a name -> Sound map; the Sound objects stay
// owned by the configuration); lookups search the groups in registration
// order. A numbered family is a name followed by 1 to 20. The group list, the
// last-pick map and the start records are guarded by one lock, so a loading
// thread may register a group while the main thread plays; playing itself and
// everything on channels happens on the main thread.
//
// Every play returns the mixer channel number, or -1 when nothing was started
// for it: prevented (paused with the prevent option), refused as a double
// start (the same name within kDoubleStartMs), not found, or no channel left.
class Sound : public Debug {
 public:
  static constexpr int kMaxVolume = MIX_MAX_VOLUME;
  static constexpr int kFamilySize = 20;
  static constexpr Uint32 kDoubleStartMs = 10;

  using Group = std::map<WString, Sound*>;

  // Loads at once unless delayed (the file name is taken as given; "\" is "/"
  // and it is looked up at each load).
  Sound(const WString& file, bool delayed);
  // The same for a file already placed (media::PlaceMediaFile): every load
  // reads it where the placement found it, its name not looked up again.
  Sound(const FileLocation& file, bool delayed);
  ~Sound() override;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  // A new sound owned by the caller.
  static Sound* LoadSound(const WString& file, bool delayed);
  static Sound* LoadSound(const FileLocation& file, bool delayed);

  // Loads the chunk when none is held (needs the audio device open; a failed
  // load leaves it null and is tried again next time, its error line said
  // at the first failure only; while the device waits to open nothing is
  // tried), then applies the own volume. True when a
  // chunk is held afterwards. Every play first opens a waiting device
  // (Audio::OpenNow).
  bool Init();
  void SetVolume(int volume);
  // The own volume only; the chunk is not touched.
  void SetMyVolume(int volume) { volume_ = volume; }
  int GetMyVolume() const { return volume_; }
  // The chunk's volume; 0 without a chunk.
  int GetVolume() const;
  Mix_Chunk* GetChunk() const { return chunk_.get(); }
  bool IsValid() const { return chunk_ != nullptr; }
  const WString& GetFileName() const { return fileName_; }

  // Plays this sound on a free channel with its file name as the cue name;
  // the channel number, or -1 when prevented or nothing could be started.
  int Play(int loops = 0, CueListener* listener = nullptr);

  // --- play by name (main thread) ------------------------------------------------
  static int Play(const WString& name, int loops, CueListener* listener, int cueState = -1,
                  int cueDelay = 1);
  static int Play(const WString& name, CueListener* listener = nullptr, int cueState = -1,
                  int cueDelay = 1);
  // A random member of the family; without allowRepeat never the last pick twice in a row.
  static int PlayOneOf(const WString& name, int loops, CueListener* listener, int cueState,
                       int cueDelay, bool allowRepeat);
  static int PlayOneOf(const WString& name, CueListener* listener = nullptr, int cueState = -1,
                       int cueDelay = 1, bool allowRepeat = false);
  // The family in number order; restart plays member 1; the first call plays
  // member 1 when startAtFirst, else a random member.
  static int PlayInOrder(const WString& name, int loops, CueListener* listener, int cueState,
                         int cueDelay, bool restart, bool startAtFirst);
  static int PlayInOrder(const WString& name, CueListener* listener = nullptr, int cueState = -1,
                         int cueDelay = 1, bool restart = false, bool startAtFirst = true);
  static int FadeIn(const WString& name, int ms, int loops, CueListener* listener,
                    int cueState = -1, int cueDelay = 1);
  static int FadeIn(const WString& name, int ms, CueListener* listener = nullptr,
                    int cueState = -1, int cueDelay = 1);

  // --- groups (any thread) ---------------------------------------------------------
  static void RegisterSounds(const Group& group);
  // Removes the first group equal to this one (same names and pointers).
  static void UnRegisterSounds(const Group& group);
  static Sound* GetSound(const WString& name);
  // Loads the named (delayed) sound.
  static void Init(const WString& name);
  // Loads every member of the family in the first group that holds any.
  static void InitGroup(const WString& name);
  // A member name of the family (see PlayOneOf / PlayInOrder); empty when no
  // group holds a member. second = allow repeat (random) or restart (in
  // order); third = start at first (in order).
  static WString GetOneOf(const WString& name, bool inOrder, bool second, bool third);

  // --- volume and pause (main thread) ---------------------------------------------
  static void SetSystemVolume(int volume);
  static int GetSystemVolume();
  static void ResetVolume(int channel);
  static void Pause();
  static void Resume();
  static bool PreventNewSoundsFromPlaying();
  static void UsePreventNewSoundsFromPlaying(bool use);

  // --- start records ----------------------------------------------------------------
  // False when the same name started less than kDoubleStartMs ago.
  static bool CheckSoundRecords(const WString& name);
  static void AddSoundRecord(const WString& name);
  static void ClearOldSoundRecords();
  static void DeleteAllSoundRecords();
  // Frees the last-pick map.
  static void DeleteGlobals();
  // Test hook: forgets every group, record and last pick (sounds not deleted).
  static void ResetForTesting();

 private:
  // Chooses the channel and starts the sound; shared by the by-name plays.
  static int StartOnChannel(Sound* sound, int loops, CueListener* listener, const WString& cueName,
                            int cueState, int cueDelay, bool setVolume, bool onNullChannel);

  mixer::ChunkPtr chunk_;
  WString fileName_;
  std::string path_;     // where a placed file was found
  bool placed_ = false;  // built from a placement: path_ is loaded, the name not looked up
  bool reported_ = false;  // a failed load has had its error line
  int volume_ = kMaxVolume;
};

#endif  // FRAMEWORK_MEDIA_SOUND_H
