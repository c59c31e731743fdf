/*
 * Switches the active language and compares what Qt's translate call returns with the expected
 * Spanish, English and source texts. The catalog has to be registered before the first lookup, and
 * the application object has to exist before that.
 */
#include "framework/translations.h"

#include "platform/ui/languagedispatcher.h"

#include "qtestapp.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using platform::ui::LanguageDispatcher;

namespace {

TEST(Translations, embedded_catalog_gives_the_spanish_and_english_texts)
{
    uitest::ensureApplication();
    framework::registerTranslations();
    struct { const char *context; const char *source; const char *es; const char *en; } cases[] = {
        {"TF_DetailGrid5", "Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"},
        {"TF_DetailGrid2", "Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
         "Do you save record?"},
        {"TF_EntryGrid5", "&Altera", "&Edita", "&Edit"},
        {"TF_EntryGrid5", "&Localiza", "En&contra", "&Find"},
        {"TF_EntryGrid5", "Listagem ", "Listado", "Report"},
    };
    for (const auto &c : cases) {
        // Language 2 is Spanish, 3 English and 1 the source text itself. Going back to 1 last
        // shows that a translation can be undone, and leaves the source language active for what
        // runs next.
        LanguageDispatcher::instance().setActiveLanguage(2);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.es));
        LanguageDispatcher::instance().setActiveLanguage(3);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.en));
        LanguageDispatcher::instance().setActiveLanguage(1);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.source));
    }
}

} // namespace
