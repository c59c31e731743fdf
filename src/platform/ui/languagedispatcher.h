#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

#include <QTranslator>

namespace platform::ui {

// Holds the active language of the library, for every form at once:
// 1 Portuguese (the texts written in the code), 2 Spanish, 3 English.
//
// Texts are translated with Qt Linguist catalogs. A catalog is named by the
// path of its files without the language suffix: the catalog
// ":/i18n/compragado" is the files ":/i18n/compragado_es.qm" and
// ":/i18n/compragado_en.qm". Switching the language removes the translators
// of the previous language and installs the new ones; Qt then sends
// QEvent::LanguageChange to every widget, and each form re-reads its texts
// in changeEvent().
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    // The one dispatcher, owned by the application object.
    static LanguageDispatcher &instance();

    int activeLanguage() const { return m_language; }

    // Switches every open and later form to language. A number other than
    // 2 or 3 means Portuguese.
    void setActiveLanguage(int language);

    // Adds a catalog; loaded at once when a translated language is active.
    // Throws std::runtime_error when the active language's file is missing.
    void addCatalog(const QString &catalog);

    // The file suffix of a language ("es", "en"); empty for Portuguese.
    static QString suffix(int language);

signals:
    void activeLanguageChanged(int language);

private:
    explicit LanguageDispatcher(QObject *parent);
    void install(const QString &catalog);
    void removeAll();

    int m_language = Portuguese;
    QStringList m_catalogs;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace platform::ui
