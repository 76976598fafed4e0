#pragma once

#include <gtest/gtest.h>

struct xcb_connection_t;

namespace vantor::test {

// A display has one CLIPBOARD, and ctest runs test processes side by side: every test
// process that copies or reads it holds this lock (a file lock per display) while it runs.
// It also keeps one X connection open meanwhile: an Xvfb without a window manager resets
// whenever its last client leaves and refuses connections while it does.
// Register it with ::testing::AddGlobalTestEnvironment(new ClipboardTestLock).
class ClipboardTestLock : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    int m_fd = -1;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace vantor::test
