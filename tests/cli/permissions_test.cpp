/*
 * Checks how convert treats file permissions by running it through the shell, first as user 65534
 * and then as root, in one folder prepared by root. The order matters: the refusals must leave the
 * folder untouched, and the file the user then writes is the reference for root's replacement.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/run_shell.h"
#include "support/temp_folder.h"

namespace beatloom::test {
namespace {

// As a user other than root, an output that the user may not write is refused as cp refuses it,
// and a folder that cannot take the new file is named; root replaces the read-only file.
TEST(CliPermissions, AReadOnlyOutputIsRefusedToAUserAndReplacedByRoot) {
  // Root is needed to hand files to another user, and setpriv to run as that user.
  if (::geteuid() != 0 || RunShell("command -v setpriv", "").status != 0) GTEST_SKIP() << "needs root and setpriv";
  TempFolder folder;
  folder.Put("in.wav", Wav(1, 8000, {1, 2, 3, 4}));
  folder.Put("ro.wav", Wav(1, 8000, {9}));
  // The recursive chown comes first, since it would otherwise undo giving sub back to root. User
  // 65534 can then enter sub but not create in it, while the folder itself stays writable to that
  // user.
  const std::string setUp =
      "chmod 444 ro.wav && mkdir sub && chown -R 65534:65534 . && chown 0:0 sub && chmod 755 . sub";
  ASSERT_EQ(RunShell(setUp, folder.path.string()).status, 0);
  const std::string asNobody = "setpriv --reuid 65534 --regid 65534 --clear-groups \"$CLI\" ";
  const std::map<std::string, std::string> cli = {{"CLI", BEATLOOM_CLI}};
  // A trial run, so that an unreachable path is not mistaken for a refusal.
  if (RunShell(asNobody + "--version", folder.path.string(), cli).status != 0)
    GTEST_SKIP() << "the program or the temporary folder is out of reach of user 65534";
  const std::pair<std::string, std::string> refusals[] = {
      {"convert in.wav ro.wav", "Beatloom: Cannot write 'ro.wav': Permission denied\n"},
      {"convert in.wav sub/new.wav",
       "Beatloom: Cannot create 'sub/new.wav': the folder 'sub' cannot take a new file: Permission denied\n"},
  };
  // Comparing names also catches a temporary file left behind.
  const auto before = folder.Names();
  for (const auto& [args, err] : refusals) {
    SCOPED_TRACE(args);
    const auto result = RunShell(asNobody + args, folder.path.string(), cli);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(folder.Get("ro.wav"), Wav(1, 8000, {9}));
    EXPECT_FALSE(folder.Has("sub/new.wav"));
  }
  // The same user can write a new file here, so the refusals came from the permissions of their
  // targets.
  const auto written = RunShell(asNobody + "convert in.wav new.wav", folder.path.string(), cli);
  EXPECT_EQ(written.status, 0) << written.err;

  const auto asRoot = RunShell("\"$CLI\" convert in.wav ro.wav", folder.path.string(), cli);
  EXPECT_EQ(asRoot.status, 0) << asRoot.err;
  EXPECT_EQ(folder.Get("ro.wav"), folder.Get("new.wav"));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "ro.wav").c_str(), &info), 0);
  // The mask drops the file type bits; the replaced file must still be read-only.
  EXPECT_EQ(info.st_mode & 07777, 0444u);
}

}  // namespace
}  // namespace beatloom::test
