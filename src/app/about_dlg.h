#pragma once

#include "host/form.h"

namespace beatloom {

// Form 100: the program's icon, name, version and what it is for.
class CAboutDlg : public NoticeForm {
 public:
  CAboutDlg() : NoticeForm(100) {}
};

}  // namespace beatloom
