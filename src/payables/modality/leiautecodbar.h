#pragma once

// A bank slip's code split into modality columns by the bank's bar-code
// layout (the rows of one bar-code type and one form, bar code or typed
// line, ordered by their order number).

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace modalidade {

struct CampoLeiaute
{
    int ordem = 0;
    QString nomeCampo; // a column of the modality row
    int posicao = 0;   // 1-based
    int tamanho = 0;
    QString descricao;
};

// A column a layout may name, and whether it is numeric (its pieces are
// read as a number of cents).
using ColunasModalidade = QHash<QString, bool>; // upper-case name -> numeric

struct DivisaoCodigo
{
    QList<QPair<QString, QVariant>> valores; // column (upper case) -> value, in first-named order
    QString mensagem;                        // empty when the split is sound
};

// The greatest end position of the layout (0 for an empty layout).
int PosicaoMaximaLeiaute(const QList<CampoLeiaute> &leiaute);

// Splits `codigo`. Every named column is returned (cleared first, so no
// piece of an earlier code survives); a column named by several rows gets
// its pieces joined in order. A numeric column takes its piece divided by
// 100. Refused with a message: a code shorter than the layout, a column the
// modality row lacks, a numeric piece that is not a number.
DivisaoCodigo DivideCodigoPorLeiaute(const QString &codigo, const QList<CampoLeiaute> &leiaute,
                                     const ColunasModalidade &colunas);

// A value as the field grid shows it: numbers with at most two decimals,
// an empty text as a single blank.
QString TextoCampoGrade(const QVariant &valor);

} // namespace modalidade
