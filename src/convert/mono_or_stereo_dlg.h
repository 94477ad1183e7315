#pragma once

#include "host/form.h"

namespace beatloom {

// "Mono or Stereo?": the layout of a stereo file made from a mono one. Created for each use,
// with no button checked; it has no Cancel, and Esc keeps the choice as it was.
class CMonoOrStereoDlg : public Form {
 public:
  static constexpr int kBothChannels = 1033;
  static constexpr int kLeftOnly = 1034;
  static constexpr int kRightOnly = 1035;

  CMonoOrStereoDlg() : Form(125) { BindRadio(kBothChannels, m_channelChoice); }

  int m_channelChoice = -1;
};

}  // namespace beatloom
