#include "library.h"

#include "U_Erro.h"
#include "U_OrdemCompra.h"
#include "consultasefaz.h"
#include "datamodule_library.h"
#include "globalforms.h"
#include "globalroutines.h"
#include "search/tf_pesquisaglobal.h"
#include "search/tf_pesquisaglobal2.h"
#include "search/tf_pesquisaglobal5.h"
#include "search/tf_pesquisaglobal5report.h"
#include "translations.h"

#include "cnabbankrules.h"
#include "soap/units.h"

#include "platform/ui/busycursor.h"
#include "platform/ui/languagedispatcher.h"
#include "platform/ui/messages.h"
#include "platform/ui/modalrunner.h"
#include "platform/ui/slotguard.h"

#include <QCoreApplication>
#include <QLocale>

namespace entry {

namespace {
Library *g_library = nullptr;
// The orders' taxpayer look-up while a session is adopted.
ConsultaSefaz g_consultaSefaz;
}

Library &Library::instance()
{
    if (!g_library)
        g_library = new Library;
    return *g_library;
}

bool Library::exists()
{
    return g_library != nullptr;
}

Library::Library()
    : m_application(new QObject)
{
    m_application->setObjectName(QStringLiteral("CompraGadoLibrary"));
    // What loading the library registers: the SOAP clients and the bank
    // rules with their files.
    soap::initializeUnits();
    bank_slips::cnab::registrarRegrasCnab();
    m_erro = new TF_Erro;
    m_dataModule = new TDataModule_Library(m_application);
    m_dataModule->DataModuleCreate(QCoreApplication::applicationDirPath());
    framework::registerTranslations();
    // Dates are shown as dd/MM/yyyy throughout.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

Library::~Library()
{
    // LibExit has released the global forms by now.
    delete m_ordemCompra.data();
    delete m_application;
}

void Library::DBSync(pg_conn *handle)
{
    platform::ui::setErrorHandler([this](std::exception_ptr error) { m_erro->Translate(error); });
    platform::ui::installBusyCursor();
    m_dataModule->adopt(handle);
    purchase_orders::setConsultaContribuinte(&g_consultaSefaz);
    criaPesquisasGlobais();
    m_dataModule->setParams(SessionParameters(framework::LeParametrosSessao()));
    m_dataModule->siLangDispatcher_Main().setActiveLanguage(m_dataModule->Params().language());
}

void Library::criaPesquisasGlobais()
{
    // The search dialogs run their queries on the library's connection, so
    // they are made once it is there.
    if (framework::F_PesquisaGlobal)
        return;
    framework::F_PesquisaGlobal = new framework::TF_PesquisaGlobal;
    framework::F_PesquisaGlobal2 = new framework::TF_PesquisaGlobal2;
    framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5;
    // The multi-select search goes with the library object, not LibExit.
    framework::F_PesquisaGlobal5Report = new framework::TF_PesquisaGlobal5Report;
    m_globalForms.push_back(framework::F_PesquisaGlobal5Report);
}

bool Library::relogiosDivergem(const QDateTime &servidor, const QDateTime &local)
{
    const qint64 limite = 3LL * 60 * 60 * 1000;
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca > limite || diferenca < -limite;
}

void Library::Ex_F_OrdemCompra(bool modal)
{
    auto *planner = new purchase_orders::TF_OrdemCompra;
    planner->setParent(nullptr);
    framework::RegistraJanela(planner);
    m_ordemCompra = planner;
    MostraOrdemCompra(planner, modal);
}

void Library::MostraOrdemCompra(purchase_orders::TF_OrdemCompra *planner, bool modal)
{
    const QPointer<purchase_orders::TF_OrdemCompra> aberto = planner;
    if (!modal) {
        planner->setAttribute(Qt::WA_DeleteOnClose, true);
        planner->show();
        return;
    }
    if (relogiosDivergem(framework::DataHoraServidor(), relogioLocal()))
        platform::ui::Messages::warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
    else
        platform::ui::ModalRunner::run(*planner);
    // LibExit may have released it while it was shown.
    delete aberto.data();
}

void Library::LibExit()
{
    if (!g_library)
        return;
    platform::ui::setErrorHandler({});
    platform::ui::removeBusyCursor();
    purchase_orders::setConsultaContribuinte(nullptr);
    // In this order: the three search dialogs, the error window, the data module.
    auto release = [](auto *&form) {
        auto *doomed = form;
        form = nullptr;
        delete doomed;
    };
    release(framework::F_PesquisaGlobal);
    release(framework::F_PesquisaGlobal2);
    release(framework::F_PesquisaGlobal5);
    // The multi-select search belongs to the library object; it goes before
    // the connection its query runs on.
    for (QWidget *form : g_library->m_globalForms)
        delete form;
    g_library->m_globalForms.clear();
    framework::F_PesquisaGlobal5Report = nullptr;
    // Every window the library opened and that is still open, modal or not
    // (a modal one's show ends with it), before the connection they use.
    for (const QPointer<QWidget> &janela : framework::JanelasAbertas())
        delete janela.data();
    delete g_library->m_erro;
    g_library->m_erro = nullptr;
    delete g_library->m_dataModule;
    g_library->m_dataModule = nullptr;
    delete g_library;
    g_library = nullptr;
    soap::finalizeUnits();
}

} // namespace entry
