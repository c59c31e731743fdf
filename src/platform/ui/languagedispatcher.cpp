/*
 * Keeps one list of catalog names and, for the active language, one installed translator per
 * loaded catalog. Catalogs are remembered even under Portuguese, which loads no files, so a later
 * switch can install them all.
 */
#include "platform/ui/languagedispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

#include <stdexcept>

namespace platform::ui {

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
}

LanguageDispatcher &LanguageDispatcher::instance()
{
    // The application object owns the dispatcher; QPointer turns null when it is destroyed, so the
    // static never dangles.
    static QPointer<LanguageDispatcher> dispatcher;
    if (!dispatcher)
        dispatcher = new LanguageDispatcher(QCoreApplication::instance());
    return *dispatcher;
}

QString LanguageDispatcher::suffix(int language)
{
    switch (language) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language != Spanish && language != English)
        language = Portuguese;
    if (language == m_language)
        return;
    // The old translators go first, and m_language is set before the loop because install() builds
    // the file name from it.
    removeAll();
    m_language = language;
    for (const QString &catalog : std::as_const(m_catalogs))
        install(catalog);
    emit activeLanguageChanged(m_language);
}

void LanguageDispatcher::addCatalog(const QString &catalog)
{
    if (m_catalogs.contains(catalog))
        return;
    m_catalogs.append(catalog);
    install(catalog);
}

void LanguageDispatcher::install(const QString &catalog)
{
    if (m_language == Portuguese)
        return;
    const QString file = catalog + QLatin1Char('_') + suffix(m_language);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file))
        throw std::runtime_error("Arquivo de tradução não encontrado: " + file.toStdString());
    // Qt does not take ownership, so m_translators must keep the object alive while it is
    // installed.
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
}

void LanguageDispatcher::removeAll()
{
    // Unregistered from the application before clear() destroys them.
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
}

} // namespace platform::ui
