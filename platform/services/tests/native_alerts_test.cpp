/*
 * Drives NativeAlerts through its public calls and checks what the clicked event reports. The
 * fixture subscribes once and collects the reported button texts, so a test compares that list
 * with the presses it made. A press goes in as the button's text through Click, whose return value
 * tells whether the open alert had such a button; Show opens an alert, and Current gives the open
 * one or nothing.
 */
#include "platform/services/native_alerts.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quarrystone::Platform {
namespace {

struct AlertsTest : ::testing::Test {
    NativeAlerts alerts;
    std::vector<std::string> clicks;
    AlertsTest() {
        alerts.clicked().Subscribe([this](const std::string& text) { clicks.push_back(text); });
    }
};

TEST_F(AlertsTest, AClickByButtonTextClosesTheAlertAndReportsTheText) {
    alerts.Show("Update Available!", "A newer version is available.", "Get New Version", "No Thanks");
    ASSERT_TRUE(alerts.Current());
    EXPECT_EQ(alerts.Current()->button2, "No Thanks");
    EXPECT_FALSE(alerts.Click("Try Again"));   // not a button of this alert
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(alerts.Click("No Thanks"));
    EXPECT_EQ(clicks, std::vector<std::string>{"No Thanks"});
    EXPECT_FALSE(alerts.Current());
    EXPECT_FALSE(alerts.Click("Get New Version"));   // closed: a second press does nothing
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(AlertsTest, ANewAlertReplacesTheOpenOneWhichReportsNoClick) {
    alerts.Show("Server Status", "Cannot reach server.  Please try again later.", "Try Again");
    alerts.Show("Rate", "Do you like it?", "Yes", "No Thanks");
    EXPECT_EQ(alerts.Current()->title, "Rate");
    EXPECT_FALSE(alerts.Click("Try Again"));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(alerts.Click("Yes"));
    EXPECT_EQ(clicks, std::vector<std::string>{"Yes"});
}

TEST_F(AlertsTest, AOneButtonAlertHasNoEmptySecondButton) {
    // With one button text the second button is unset. An empty text must not match it, or
    // Click("") would close the alert.
    alerts.Show("Server Status", "Down", "Try Again");
    EXPECT_FALSE(alerts.Click(""));
    EXPECT_TRUE(alerts.Current());
    EXPECT_TRUE(alerts.Click("Try Again"));
}

TEST_F(AlertsTest, AHandlerMayUnsubscribeItselfAndOpenTheNextAlert) {
    EventToken token = 0;
    int runs = 0;
    // token is captured by reference because Subscribe returns its value after the lambda has been
    // built.
    token = alerts.clicked().Subscribe([&](const std::string&) {
        ++runs;
        alerts.clicked().Unsubscribe(token);
        alerts.Show("Next", "The next alert", "Ok");
    });
    alerts.Show("First", "", "Ok");
    EXPECT_TRUE(alerts.Click("Ok"));
    ASSERT_TRUE(alerts.Current());
    EXPECT_EQ(alerts.Current()->title, "Next");
    EXPECT_TRUE(alerts.Click("Ok"));
    EXPECT_EQ(runs, 1);
    // The fixture's own handler stays subscribed and hears both presses, while the handler above
    // ran for the first one alone.
    EXPECT_EQ(clicks.size(), 2u);
}

}  // namespace
}  // namespace Quarrystone::Platform
