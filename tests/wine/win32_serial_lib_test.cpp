// The Win32 serial library's open failures, which the window turns into its "打开失败" line.
// Windows keeps a port for one handle; wine does not, so a port held by another program cannot
// be staged here, and its system error is checked as a value.
#include <gtest/gtest.h>

#include <windows.h>

#include "serial/win/win32_serial_lib.h"

namespace tqm {
namespace {

using Failure = IPortDirectory::OpenFailure;

TEST(Win32SerialLib, TellsWhatTheSystemsOpenErrorMeans) {
  const struct {
    DWORD error;
    Failure meaning;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, Failure::NotFound},   {ERROR_PATH_NOT_FOUND, Failure::NotFound},
      {ERROR_ACCESS_DENIED, Failure::InUse},       {ERROR_SHARING_VIOLATION, Failure::InUse},
      {ERROR_GEN_FAILURE, Failure::Other},         {ERROR_INVALID_PARAMETER, Failure::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenFailureOfError(c.error), c.meaning) << c.error;
}

TEST(Win32SerialLib, APortThatDoesNotExistFailsAsNotFoundInTheSystemsWords) {
  Win32SerialLib sio(PortMap({{1, "COM250", {}}}));
  EXPECT_EQ(sio.sio_open(1), sio::kOsError);
  const IPortDirectory::OpenFailureInfo failure = sio.LastOpenFailure(1);
  EXPECT_EQ(failure.kind, Failure::NotFound);
  EXPECT_FALSE(failure.systemText.empty());
  EXPECT_EQ(sio.sio_read(1, nullptr, 0), sio::kBadPort);  // nothing was left open
}

TEST(Win32SerialLib, ANumberTheListLacksIsNotFoundAndCallsOnItAreRefused) {
  Win32SerialLib sio(PortMap({{1, "COM250", {}}}));
  EXPECT_EQ(sio.sio_open(2), sio::kBadPort);
  EXPECT_EQ(sio.LastOpenFailure(2).kind, Failure::NotFound);
  std::uint8_t byte = 0;
  EXPECT_EQ(sio.sio_write(2, &byte, 1), sio::kBadPort);
  EXPECT_EQ(sio.sio_ioctl(2, 3, sio::kData8), sio::kBadPort);
  EXPECT_EQ(sio.sio_close(2), sio::kBadPort);
}

}  // namespace
}  // namespace tqm
