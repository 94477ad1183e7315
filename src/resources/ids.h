#pragma once

#include <array>

namespace beatloom {

// Every number of the resources: the forms and their controls, and the commands of the menu
// bar and the shortcuts. The form templates, the menu, the form classes (which take their
// form's numbers as their own), the command table, the command line and the tests read them
// here and nowhere else.

// Controls that every form may have. Static texts and group boxes without a number carry kNoId.
constexpr int kNoId = -1;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

struct AboutIds {
  static constexpr int kForm = 100;
};

struct FileNamesIds {
  static constexpr int kForm = 103;
  static constexpr int kInputFileButton = 1000;
  static constexpr int kInputEdit = 1001;
  static constexpr int kOutputEdit = 1002;
};

struct SecondMonoNameIds {
  static constexpr int kForm = 104;
  static constexpr int kNameEdit = 1002;
};

struct PanPeriodIds {
  static constexpr int kForm = 105;
  static constexpr int kSamplesEdit = 1003;
  static constexpr int kSecondsEdit = 1004;
};

struct TimeParametersIds {
  static constexpr int kForm = 106;
  static constexpr int kRepetitionsEdit = 1005;
  static constexpr int kMaxTempoEdit = 1006;
  static constexpr int kMinTempoEdit = 1007;
  // Constant to Triangular.
  static constexpr std::array<int, 8> kShapeButtons{1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015};
};

struct StereoOrMonoIds {
  static constexpr int kForm = 107;
  // Mono, Stereo, Two mono files.
  static constexpr std::array<int, 3> kKindButtons{1009, 1011, 1013};
};

struct IncompleteReadIds {
  static constexpr int kForm = 109;
  static constexpr int kAbortButton = 109;
  static constexpr int kContinueButton = 110;
};

struct ProjectedTimeIds {
  static constexpr int kForm = 111;
  static constexpr int kQuitButton = 1015;
  static constexpr int kTimeEdit = 1016;
};

struct MonoToStereoIds {
  static constexpr int kForm = 112;
  // Pan left-to-right to Scan starting center.
  static constexpr std::array<int, 8> kModeButtons{1017, 1018, 1010, 1011, 1012, 1013, 1014, 1015};
};

struct FinalConsiderationsIds {
  static constexpr int kForm = 120;
  // Constant Amplitude to Triangular.
  static constexpr std::array<int, 8> kShapeButtons{1021, 1010, 1011, 1013, 1014, 1015, 1016, 1017};
  static constexpr int kMaxEdit = 1018;
  static constexpr int kMinEdit = 1019;
  static constexpr int kPlayCheck = 1020;
};

struct FilenameErrorIds {
  static constexpr int kForm = 121;
};

struct GateParamsIds {
  static constexpr int kForm = 122;
  static constexpr int kIndependentButton = 1022;
  static constexpr int kDependentButton = 1023;
  static constexpr int kEnvelopeGroup = 1024;
  static constexpr int kOutputEdit = 1026;
  static constexpr int kThresholdEdit = 1027;
  static constexpr int kReverseGateCheck = 1028;
  static constexpr int kIndependentEdit = 1036;
  static constexpr int kDependentEdit = 1037;
  static constexpr int kPlayBackCheck = 1020;
  // Square, Triangular, Sawtooth, Reverse Sawtooth, Sine.
  static constexpr int kEnvelopeButtons[5] = {1025, 1010, 1011, 1012, 1013};
  static constexpr int kEnvelopeFirst = kEnvelopeButtons[0];
  static constexpr int kOutputModeFirst = 1029;  // Mono file
  static constexpr int kCombineForStereo = 1015;
};

struct StereoOutputIds {
  static constexpr int kForm = 123;
  static constexpr int kLayoutButtons[3] = {1030, 1010, 1011};
  static constexpr int kLayoutFirst = kLayoutButtons[0];
};

struct MonoOrStereoIds {
  static constexpr int kForm = 125;
  static constexpr int kBothChannels = 1033;
  static constexpr int kLeftOnly = 1034;
  static constexpr int kRightOnly = 1035;
};

struct InputErrorIds {
  static constexpr int kForm = 126;
};

struct StereoToMonoIds {
  static constexpr int kForm = 127;
  static constexpr int kLeftOnly = 1038;
  static constexpr int kRightOnly = 1039;
  static constexpr int kMix = 1040;
};

// The commands of the menu bar and of the shortcuts.
enum CommandNumber : int {
  kCmdAddFile = 124,
  kCmdGenerateRhythm = 32771,
  kCmdGate = 32772,
  kCmdQuit = 32775,
  kCmdConversion = 32776,
  kCmdCreateFile = 32779,
  kCmdCloseAllDocuments = 32780,
  kCmdNewDocument = 57600,
  kCmdOpenDocument = 57601,
  kCmdSaveDocument = 57603,
  kCmdPrint = 57607,
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdUndo = 57643,
  kCmdCascadeDocuments = 57650,
  kCmdTileDocuments = 57651,
  kCmdAbout = 57664,
  kCmdHelpTopics = 57667,
  kCmdContextHelp = 57669,
  kCmdHelp = 57670,
  kCmdNextPane = 57680,
  kCmdPreviousPane = 57681,
  // A menu entry that gives no command.
  kNoCommand = 65535,
};

}  // namespace beatloom
