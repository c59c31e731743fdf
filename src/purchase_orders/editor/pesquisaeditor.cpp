/*
 * Opens the global search dialog on a given SELECT, using the shared form when there is one and a
 * temporary one otherwise.
 */
#include "pesquisaeditor.h"

#include "globalforms.h"
#include "search/tf_pesquisaglobal5.h"

#include <memory>

namespace purchase_orders {

QVariant pesquisaGlobal(const QString &sql, const QVariantMap &params, int resultado)
{
    // Owns the fallback dialog until the function returns; it stays empty when the shared form is
    // used.
    std::unique_ptr<framework::TF_PesquisaGlobal5> local;
    framework::TF_PesquisaGlobal5 *dialogo = framework::F_PesquisaGlobal5;
    if (!dialogo) {
        local = std::make_unique<framework::TF_PesquisaGlobal5>();
        dialogo = local.get();
    }
    return dialogo->Open(sql, resultado, 2, 3, framework::pgWordSearch, QString(), params);
}

} // namespace purchase_orders
