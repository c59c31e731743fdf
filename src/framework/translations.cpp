/*
 * Adds the catalog at its Qt resource path to the shared language dispatcher.
 */
#include "framework/translations.h"

#include "platform/ui/languagedispatcher.h"

namespace framework {

void registerTranslations()
{
    platform::ui::LanguageDispatcher::instance().addCatalog(QStringLiteral(":/i18n/compragado"));
}

} // namespace framework
