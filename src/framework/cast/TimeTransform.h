// The easing curves of timed moves, scales and rotations: kinds, sampled tables and the eased value.
#ifndef FRAMEWORK_CAST_TIMETRANSFORM_H
#define FRAMEWORK_CAST_TIMETRANSFORM_H

// The easing of a timed effect, given as an integer by the animation scripts.
enum TimeTransform {
  TimeTransformLinear = 0,
  TimeTransformEaseInLog = 1,        // slow start, fast end
  TimeTransformEaseOutLog = 2,       // fast start, slow end
  TimeTransformSmooth = 3,           // table 3, length 100
  TimeTransformBounce = 4,           // table 4, length 90
  TimeTransformBounceEarly = 5,      // table 4, length 83
  TimeTransformWobble = 6,           // table 6, length 50
  TimeTransformOvershoot = 7,        // table 7, length 90
  TimeTransformEaseInLogLinear = 8,  // slow start to 60 per cent, then linear
  TimeTransformCustom = 1000,        // a caller's table and length
};

// The number of entries of every built-in easing table (entry i is the
// fraction of the way after i per cent of the time; entry 0 is 0, entry 100 is 1).
constexpr int kTimeTransformTableEntries = 101;

// The built-in table of a kind (3 to 7; kinds 4 and 5 share one), null for
// any other kind. *length, when given, receives the kind's length: the entry
// from which the multiplier scales the swing around 1 (3: 100, 4: 90, 5: 83,
// 6: 50, 7: 90; 100 for kinds without a table). The tables are static and
// never freed; any thread may read them.
const double* TimeTransformTable(int kind, int* length = nullptr);

// The eased fraction of the way after the fraction t of the time.
//   Kind 0, or t >= 1: t.
//   Kinds 1, 2 and 8: the logarithmic formulas, limited to [0, 1].
//   Table kinds: the table interpolated at p = max(100 t, 1); from entry
//   length - 1 on the swing around 1 is scaled by multiplier (0 removes it,
//   1 keeps it). Without a table: t.
// A caller's table (kind 1000) holds length entries and is never read past
// them: beyond its last entry the curve keeps that entry's value. A table of
// fewer than 2 entries reads as linear. Any thread.
double TimeTransformValue(double t, int kind, const double* table, double multiplier, int length);

#endif  // FRAMEWORK_CAST_TIMETRANSFORM_H
