// What a cast member needs of the tooltip member that shows its hint on hover.
#ifndef FRAMEWORK_CAST_TOOLTIPSERVICES_H
#define FRAMEWORK_CAST_TOOLTIPSERVICES_H

class Cast;
class CastMember;
class ConfigFile;

// A tooltip kind other than CastMemberTooltip (class member type 14 too)
// may implement this interface next to CastMember; a hovered member reaches
// it with TooltipServicesOf. Main thread only.
class TooltipServices {
 public:
  virtual ~TooltipServices() = default;
  // Places the tooltip at the pointer, with its configured offsets.
  virtual void MoveWithOffsets(int x, int y) = 0;
  // The alpha the tooltip fades in to, and its fade speeds in ms.
  virtual int GetFadeAlphaMax() = 0;
  virtual int GetFadeInSpeed() = 0;
  virtual int GetFadeOutSpeed() = 0;
};

// The tooltip interface of a member, or null when it is no tooltip (or null).
TooltipServices* TooltipServicesOf(CastMember* member);

// Makes a tooltip member in the cast at (x, y) with priority 1 from the
// configuration (not handed over: the hovered member keeps owning it); the
// new member is listed in the cast, which owns it, and fades itself in.
// Returns null when it cannot be made.
using TooltipFactory = CastMember* (*)(Cast* cast, int x, int y, ConfigFile* cfg);

// A factory installed here replaces the CastMemberTooltip that a hovered
// member makes by default (null restores it). Returns the previous factory.
TooltipFactory SetTooltipFactory(TooltipFactory factory);
TooltipFactory GetTooltipFactory();

#endif  // FRAMEWORK_CAST_TOOLTIPSERVICES_H
