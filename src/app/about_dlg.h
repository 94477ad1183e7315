#pragma once

#include "host/form.h"
#include "resources/ids.h"

namespace beatloom {

// Form 100: the program's icon, name, version and what it is for.
class CAboutDlg : public NoticeForm, public AboutIds {
 public:
  CAboutDlg() : NoticeForm(kForm) {}
};

}  // namespace beatloom
