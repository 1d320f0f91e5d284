// The text events of a search scene, the state an undefined state name asks for, and the C rule for numbers in event texts.
#ifndef GAME_SEARCH_SEARCHEVENTS_H
#define GAME_SEARCH_SEARCHEVENTS_H

#include "framework/core/WString.h"

// Texts sent to every member of a search screen's own cast (the sender
// included). The "event:" texts are formats: %d a number, %s an object id.
// Any text at all may also be bound to a script state in an object's
// "events" section.
namespace searchevents {

// Sent by an item, itself the sender, when it is clicked in play: N is the
// screen's removed items + 1; then its id with its own click count; then its id.
constexpr const char16_t* kClueClicked = u"event:clue_%d_clicked";
constexpr const char16_t* kItemClickCount = u"event:%s_click_%d";
constexpr const char16_t* kItemClicked = u"event:%s_clicked";
// Sent by an item, itself the sender, when the pointer comes over it in
// play while it is enabled: its id (a cover binds it to a stir, the cue
// that it can be lifted).
constexpr const char16_t* kItemPointed = u"event:%s_pointed";
// Sent by an object whose script told it "looped": its id and its count.
constexpr const char16_t* kObjectLooped = u"event:%s_looped_%d";
// Sent by the screen when it removes a found item: the removed count, then its id.
constexpr const char16_t* kClueRemoved = u"event:clue_%d_removed";
constexpr const char16_t* kItemRemoved = u"event:%s_removed";

// Commands an object sends itself (from its animation script or an action).
// An item: collect now; stop and start taking clicks.
constexpr const char16_t* kReadyForCollection = u"event:ready_for_collection";
constexpr const char16_t* kNotEnable = u"event:not_enable";
constexpr const char16_t* kEnable = u"event:enable";
// Any object: count a loop; "priority:above:<id>:below:<id>..." to change the
// drawing order; "mirror_horizontal:<0|1>", "mirror_vertical:<0|1>";
// "show:<id>:<0|1>..." to show or hide another object.
constexpr const char16_t* kLooped = u"looped";
constexpr const char16_t* kPriority = u"priority";
constexpr const char16_t* kAbove = u"above";
constexpr const char16_t* kBelow = u"below";
constexpr const char16_t* kMirrorHorizontal = u"mirror_horizontal";
constexpr const char16_t* kMirrorVertical = u"mirror_vertical";
constexpr const char16_t* kShow = u"show";
// The separator of the words of a command or an action.
constexpr const char16_t* kSeparator = u":";

// What a state name that a script does not define asks for: a state no
// script has. (The states themselves are the screen's, SearchScreenState,
// and the items' own, SearchItemState.)
constexpr int kUndefinedState = -999;

// The C library's rule for a number in a text: leading white space, an
// optional sign, then decimal digits; 0 without digits. Saturates at the
// int range.
int WideToInt(const WString& text);

}  // namespace searchevents

#endif  // GAME_SEARCH_SEARCHEVENTS_H
