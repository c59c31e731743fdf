#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform::db {
class Session;
}

namespace payables {

// An occurrence kind with the current user's permission to use it.
struct TipoOcorrencia {
    QString descricao;
    bool pedeComplemento = false;   // complemento = 1
    QString tipoComplemento;        // "D" date, "C" text, "V" none, "N" amount
    QString campoModificacao;       // "U", "R", "A", "G", "V" or empty
    bool atualizaTitulo = false;
    bool permitido = false;
};

std::optional<TipoOcorrencia> leTipoOcorrencia(platform::db::Session &db, const QVariant &id);

// How the occurrence editor's complement field is offered for a kind.
struct CampoComplemento {
    bool habilitado = true;
    // Input mask of the field (empty: free text).
    QString mascara;
    // Text the field is filled with; not set: the field keeps what it has.
    std::optional<QString> texto;
};
CampoComplemento campoComplemento(const TipoOcorrencia &tipo, const QString &numeroTitulo,
                                  const QString &numeroTituloBanco);

// "Operação não permitida! Usuário: ..." for a kind the user may not use.
QString mensagemTipoNaoPermitido(const QString &usuario, const QString &descricao);

// Why an occurrence may not be deleted.
struct RecusaExclusao {
    enum class Tipo { Informacao, Erro } tipo;
    QString mensagem;
};

// The user's own permission (employee row and the kind's permission).
std::optional<RecusaExclusao> recusaPermissaoExclusao(platform::db::Session &db, const QVariant &idHistorico);
// The occurrence itself: one of the logistics screen, one made by the
// fixed-day due-date rule, or a title-changing one that is not the newest.
std::optional<RecusaExclusao> recusaExclusao(platform::db::Session &db, const QVariant &idHistorico);

} // namespace payables
