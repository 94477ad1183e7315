#pragma once

#include "host/form.h"
#include "resources/ids.h"

namespace beatloom {

// "Stereo to Mono?": what the mono file made from a stereo one keeps. Created for each use with
// "Left Channel Only" checked, the conversion's own choice.
class CStereoToMonoDlg : public Form, public StereoToMonoIds {
 public:
  CStereoToMonoDlg() : Form(kForm) { BindRadio(kLeftOnly, m_channelChoice); }

  int m_channelChoice = 0;
};

}  // namespace beatloom
