// The application object the widget tests need, made when the tests run and not when they are
// only listed, so that listing needs no display.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "interface-qt-tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // Closing the last window must not end the loops the tests run.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
