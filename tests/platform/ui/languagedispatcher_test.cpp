/*
 * Checks that a change of language reaches forms already open as well as forms built later. The
 * probe form sets its text in one method, called by its constructor and again on each language
 * change event. The dispatcher is a single shared object, so the fixture puts the language back to
 * 1 after each test.
 */
#include "platform/ui/languagedispatcher.h"

#include "qtestapp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::ui;

namespace {

// A form the way the library writes them: texts set in retranslate(), which
// changeEvent runs again on a language change.
class ProbeForm : public QWidget {
public:
    ProbeForm()
        : button(new QPushButton(this))
    {
        retranslate();
    }
    void retranslate() { button->setText(QCoreApplication::translate("LanguageProbe", "&Sair")); }
    QPushButton *button;
    int changes = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        // The event is passed on so that the base widget still does its own handling.
        QWidget::changeEvent(event);
    }
};

class LanguageDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::ensureApplication();
        LanguageDispatcher::instance().addCatalog(":/probe/probe");
    }
    void TearDown() override { LanguageDispatcher::instance().setActiveLanguage(1); }
};

TEST_F(LanguageDispatcherTest, open_and_later_forms_follow_the_active_language)
{
    ProbeForm open;
    open.show();
    EXPECT_EQ(open.button->text(), "&Sair");

    // Language 3 comes up twice, the second time after a return to 1, to show that switching works
    // repeatedly. Numbers without a catalogue end as 1, and activeLanguage reports that 1 and not
    // the number asked for.
    struct { int language; int active; const char *text; } steps[] = {
        {3, 3, "E&xit"},
        {2, 2, "&Salir"},
        {1, 1, "&Sair"},
        {3, 3, "E&xit"},
        {7, 1, "&Sair"},  // not a language of the library: Portuguese
        {0, 1, "&Sair"},
    };
    for (const auto &step : steps) {
        LanguageDispatcher::instance().setActiveLanguage(step.language);
        // Qt posts the language change to top-level widgets, so the open form is updated only when
        // the queue runs.
        QCoreApplication::processEvents();
        EXPECT_EQ(LanguageDispatcher::instance().activeLanguage(), step.active);
        EXPECT_EQ(open.button->text(), step.text) << "language " << step.language;
        // This form receives no change event; its text comes from the constructor alone.
        ProbeForm later;
        EXPECT_EQ(later.button->text(), step.text) << "language " << step.language;
    }
    EXPECT_GT(open.changes, 0);
}

TEST_F(LanguageDispatcherTest, a_missing_catalog_file_is_an_error)
{
    LanguageDispatcher::instance().setActiveLanguage(3);
    EXPECT_THROW(LanguageDispatcher::instance().addCatalog(":/probe/absent"), std::runtime_error);
}

} // namespace
