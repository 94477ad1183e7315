#pragma once

// A start of the window program inside the test process: the real application, frame and menu,
// with a scripted user in place of the window host and settings in a folder of their own.

#include <memory>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/beatloom_app.h"
#include "qt_host/qt_host.h"
#include "host/scripted_host.h"
#include "resources/strings.h"

namespace beatloom::test {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept until the process ends: destroyed among the exit handlers, it would outlive parts of
  // the toolkit that it still uses.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The settings store as the program names it, in whatever folder the test chose.
inline std::unique_ptr<QSettings> ProgramSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromUtf8(kSettingsKey.data()), QString::fromUtf8(kAppTitle.data()));
}

inline void UseSettingsFolder(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

struct AppUnderTest {
  AppUnderTest() { UseSettingsFolder(settingsFolder.path()); }

  // Starts and waits until the frame can take keys.
  bool Start(const QStringList& arguments = {}) {
    if (!app.InitInstance(arguments)) return false;
    QApplication::setActiveWindow(&Frame());
    return QTest::qWaitForWindowActive(&Frame());
  }
  CMainFrame& Frame() { return app.MainFrame(); }

  QApplication& qt = TestApp();
  QTemporaryDir settingsFolder;
  ScriptedHost* host = nullptr;
  CBeatloomApp app{[this](QWidget&, StatusOverlay&) {
    auto scripted = std::make_unique<ScriptedHost>();
    host = scripted.get();
    return scripted;
  }};
};

// The program with its own window host, as a user runs it, with settings in a folder of their own.
struct WindowHostApp {
  WindowHostApp() { UseSettingsFolder(settingsFolder.path()); }
  CMainFrame& Frame() { return app.MainFrame(); }

  QApplication& qt = TestApp();
  QTemporaryDir settingsFolder;
  CBeatloomApp app{[](QWidget& frame, StatusOverlay& surface) -> std::unique_ptr<Host> {
    return std::make_unique<QtHost>(&frame, surface);
  }};
};

}  // namespace beatloom::test
