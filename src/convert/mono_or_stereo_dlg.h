#pragma once

#include "host/form.h"
#include "resources/ids.h"

namespace beatloom {

// "Mono or Stereo?": the layout of a stereo file made from a mono one. Created for each use,
// with "Both Channels" checked, the command line's default.
class CMonoOrStereoDlg : public Form, public MonoOrStereoIds {
 public:
  CMonoOrStereoDlg() : Form(kForm) { BindRadio(kBothChannels, m_channelChoice); }

  int m_channelChoice = 0;
};

}  // namespace beatloom
