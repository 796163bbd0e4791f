#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "game/qt/qt_requesters.h"
#include "tests/game/game_fixture.h"
#include "tests/game/scripted_requesters.h"
#include "tests/support/temp_dir.h"

namespace rundel::test {
namespace {

TEST(QtFileFilter, TurnsDescriptionAndExtensionsIntoQtPatterns) {
    struct Case {
        const char* filter;
        const char* expected;
    };
    for (const Case& c :
         {Case{"Canvas:rdc", "Canvas (*.rdc)"}, Case{"Images:png,jpg", "Images (*.png *.jpg)"},
          Case{"Canvas:rdc;All files:*", "Canvas (*.rdc);;All files (*)"}, Case{"", ""}}) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(qt::QtFileFilter(c.filter).toStdString(), c.expected);
    }
}

TEST_F(GameWindow, RequestersCanBeAnsweredWithoutDialogs) {
    auto script = std::make_unique<ScriptedRequesters>();
    script->openAnswer = "/tmp/chosen.rdc";
    script->red = 10, script->green = 20, script->blue = 30;
    shell->SetRequesters(std::move(script));
    TRequesters& requesters = host->Requesters();
    EXPECT_EQ(requesters.RequestOpenFile("Select canvas to open", "Canvas:rdc", "/levels/"),
              "/tmp/chosen.rdc");
    int32_t r = 0, g = 0, b = 0;
    EXPECT_EQ(requesters.RequestColor(r, g, b), 1);
    EXPECT_EQ(r + g + b, 60);
}

// Calls `act` on the modal dialog of type T once it is up, looking every 10 ms for 10 s.
template <class T>
void WhenModal(std::function<void(T*)> act, int triesLeft = 1000) {
    QTimer::singleShot(10, [act, triesLeft] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) return act(dialog);
        if (triesLeft > 0) WhenModal<T>(act, triesLeft - 1);
    });
}

TEST_F(GameWindow, TheSaveDialogAsksAboutTheNameWithItsExtension) {
    kinemo::testing::TempDir dir;
    ASSERT_TRUE(kinemo::testing::WriteFileBytes(dir.File("long_run.rdc"), "a canvas"));
    qt::QtRequesters requesters([this] { return shell->Window(); }, [] { return std::string("Rundel"); });

    // Typed without extension where the canvas exists: the dialog asks before it returns; No
    // keeps it open, and then the user cancels.
    std::string question;
    WhenModal<QFileDialog>([&question](QFileDialog* dialog) {
        dialog->selectFile("long_run");
        WhenModal<QMessageBox>([&question, dialog](QMessageBox* box) {
            question = box->text().toStdString();
            box->button(QMessageBox::No)->click();
            WhenModal<QFileDialog>([](QFileDialog* still) { still->reject(); });
        });
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its Save button
    });
    EXPECT_EQ(requesters.RequestSaveFile("Save canvas as?", "Canvas:rdc", dir.File("Untitled_1.rdc")), "");
    EXPECT_NE(question.find("long_run.rdc"), std::string::npos) << question;

    // A new name comes back with the extension the dialog gave it.
    WhenModal<QFileDialog>([](QFileDialog* dialog) {
        dialog->selectFile("fresh");
        static_cast<QDialog*>(dialog)->accept();  // the dialog's own accept, as its Save button
    });
    EXPECT_EQ(requesters.RequestSaveFile("Save canvas as?", "Canvas:rdc", dir.File("Untitled_1.rdc")),
              dir.File("fresh.rdc"));
    EXPECT_EQ(qt::FirstExtension("Canvas:rdc;All files:*"), "rdc");
    EXPECT_EQ(qt::FirstExtension("All files:*"), "");
}

}  // namespace
}  // namespace rundel::test
