/*
 * Checks the parts of the library that work without a database: parsing the session parameters,
 * comparing the clocks and loading translated grid texts. Most cases are small tables of input and
 * expected result, centred on defaults and limits. The localizer test writes its own ini file to a
 * temporary directory and resets the process-wide grid texts at the end.
 */
#include "datamodule_library.h"
#include "gridlocalizer.h"
#include "platform/ui/gridtexts.h"
#include "library.h"
#include "sessionparameters.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

using entry::SessionParameters;

TEST(SessionParameters, reads_keys_language_and_company)
{
    const SessionParameters p("SERVER NAME=xarvo\nUSER NAME=abc\nLANGUAGE=3\nDEFAULT COMPANY=2");
    EXPECT_EQ(p.value("USER NAME"), "abc");
    // A key that is absent reads as empty text, not as an error.
    EXPECT_EQ(p.value("PASSWORD"), "");
    EXPECT_EQ(p.language(), 3);
    EXPECT_EQ(p.defaultCompany(), 2.0);

    // Missing or non-numeric values fall back to language 1 and company 1, and blanks around a
    // number are ignored, so "LANGUAGE= 3 " still gives 3.
    struct Case { const char *text; int language; double company; };
    const Case cases[] = {
        {"", 1, 1.0},
        {"LANGUAGE=x\nDEFAULT COMPANY=abc", 1, 1.0},
        {"LANGUAGE=2", 2, 1.0},
        {"LANGUAGE= 3 ", 3, 1.0},
    };
    for (const Case &c : cases) {
        const SessionParameters q(c.text);
        EXPECT_EQ(q.language(), c.language) << c.text;
        EXPECT_EQ(q.defaultCompany(), c.company) << c.text;
    }
    EXPECT_TRUE(SessionParameters("").lines().isEmpty());
}

TEST(Library, clocks_diverge_only_beyond_three_hours)
{
    const QDateTime server(QDate(2026, 12, 17), QTime(12, 0));
    // Exactly three hours, 10800 seconds, is still accepted in both directions; 10801 is not. The
    // two-day case has the same time of day on both sides, so the date has to count too.
    struct Case { qint64 localOffsetSecs; bool diverge; };
    const Case cases[] = {
        {0, false}, {3 * 3600, false}, {-3 * 3600, false}, {3 * 3600 + 1, true}, {-3 * 3600 - 1, true},
        {2 * 86400, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(entry::Library::relogiosDivergem(server, server.addSecs(c.localOffsetSecs)), c.diverge)
            << c.localOffsetSecs;
}

TEST(GridLocalizer, the_file_is_optional_and_its_first_section_replaces_texts)
{
    entry::GridLocalizer localizer;
    EXPECT_FALSE(localizer.load("/nonexistent/traducaodevexpress.ini"));
    // Without a file, the caller's own text comes back.
    EXPECT_EQ(localizer.text("scxGridGroupByBoxCaption", "Arraste aqui"), "Arraste aqui");

    QTemporaryDir dir;
    QFile file(dir.filePath("traducaodevexpress.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Both sections hold the same key, so the result shows that the first one wins, whatever its
    // number.
    file.write("[1046]\nscxGridGroupByBoxCaption=Arraste um cabecalho aqui\n[1034]\nscxGridGroupByBoxCaption=Arrastre\n");
    // Closing writes out the buffered text before the localizer opens the file by name.
    file.close();
    EXPECT_TRUE(localizer.load(file.fileName()));
    EXPECT_TRUE(localizer.isActive());
    EXPECT_EQ(localizer.text("scxGridGroupByBoxCaption", "x"), "Arraste um cabecalho aqui");

    // At the library's start the file's texts reach the grids.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("[1046]\nscxGridNoDataInfoText=<Sem dados para exibir>\n");
    file.close();
    entry::TDataModule_Library modulo;
    // Takes the directory, not the file, and looks there for the name used above.
    modulo.DataModuleCreate(dir.path());
    EXPECT_EQ(platform::ui::gridText(platform::ui::gridtext::NoDataInfo, "x"), "<Sem dados para exibir>");
    // The grid texts are shared by the whole process, so they are reset for the tests that follow.
    platform::ui::setGridTexts({});
}
