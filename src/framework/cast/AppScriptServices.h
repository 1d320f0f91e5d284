// What the framework and the cast engine call in the application script.
#ifndef FRAMEWORK_CAST_APPSCRIPTSERVICES_H
#define FRAMEWORK_CAST_APPSCRIPTSERVICES_H

class CastMember;
class Script;
class Tracker;

// The application script is a Script that also implements this interface;
// the framework keeps it as a Script and reaches these operations through it.
// Main thread only.
class AppScriptServices {
 public:
  virtual ~AppScriptServices() = default;
  // For each of the script's loading threads that exists: waits (bounded, in
  // 20 ms steps) while it runs, then deletes it.
  virtual void WaitOnThreads() = 0;
  // Sets the application object's player name, player file name (name +
  // ".plr") and bare player name from the chosen player.
  virtual void SetPlayAsNames() = 0;
  // Null unless the "betatracker" setting is on; otherwise the script's
  // tracker, created on first use and owned by the script.
  virtual Tracker* GetTracker() = 0;
  // When the member is the script's options or rules dialog, the script
  // forgets that pointer (the member is about to be deleted).
  virtual void OptionsRulesCheck(CastMember* member) = 0;
  // The chosen start button (1 to 10), -1 when none is chosen.
  virtual int GetGameVariant() = 0;
};

// The application-script interface of a script, or null when the script is
// no application script (or null).
AppScriptServices* AppScriptServicesOf(Script* script);

#endif  // FRAMEWORK_CAST_APPSCRIPTSERVICES_H
