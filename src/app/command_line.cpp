#include "app/command_line.h"

#include <cstdio>

#include <QCommandLineParser>

#include "resources/strings.h"

namespace beatloom {
namespace {

// takesValue decides whether the next word belongs to the option: without it, the value in "-style
// NAME" would be taken for the FILE.
struct ToolkitOption {
  const char* name;
  bool takesValue;
};

// The options QGuiApplication and QApplication take out of the command line themselves.
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},
    {"session", true}, {"display", true}, {"geometry", true}, {"style", true}, {"stylesheet", true},
    {"reverse", false}, {"widgetcount", false}, {"nograb", false}, {"dograb", false},
};

// Everything is written at once; a standard output that cannot take it is a failure.
int Print(std::FILE* stream, const QString& text, int status) {
  const QByteArray bytes = text.toLocal8Bit();
  // The flush makes a write error show now, while the status can still change.
  const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
                       std::fflush(stream) == 0;
  // A failed write to stderr keeps the given status, so a usage error still ends with 2.
  if (!written && stream == stdout) {
    std::fputs("beatloom: cannot write to standard output\n", stderr);
    return 1;
  }
  return status;
}

}  // namespace

StartRequest ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // The toolkit's options are words after one dash.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromUtf8(kAboutDescriptionLine.data(), kAboutDescriptionLine.size()));
  const QCommandLineOption help({"h", "help"}, "Shows this help and exits.");
  const QCommandLineOption version({"v", "version"}, "Shows the version and exits.");
  parser.addOption(help);
  parser.addOption(version);
  for (const ToolkitOption& toolkit : kToolkitOptions) {
    QCommandLineOption option(toolkit.name, {}, toolkit.takesValue ? "value" : QString());
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  parser.addPositionalArgument("FILE", "Sound files to open, each in a document window of its own.", "[FILE...]");

  const bool understood = parser.parse(arguments);
  const QString program = QStringLiteral("beatloom");
  if (parser.isSet(help))
    return {{}, Print(stdout, parser.helpText().replace("<executable_name>", program), 0)};
  if (parser.isSet(version))
    return {{}, Print(stdout, program + " " BEATLOOM_VERSION "\n", 0)};
  if (!understood)
    return {{}, Print(stderr, program + ": " + parser.errorText() + "\nTry '" + program + " --help'.\n", 2)};
  return {parser.positionalArguments(), std::nullopt};
}

}  // namespace beatloom
