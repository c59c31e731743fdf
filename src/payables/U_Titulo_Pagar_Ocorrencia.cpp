/*
 * Builds a small window around one read-only text box, which starts empty; whoever opens the
 * window puts the text into mObservacao, since the constructor takes none.
 */
#include "U_Titulo_Pagar_Ocorrencia.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace payables {

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Titulo_Pagar_Ocorrencia"));
    setCaption("TF_Titulo_Pagar_Ocorrencia", "Observação");
    auto *v = new QVBoxLayout(clientArea());
    mObservacao = new QPlainTextEdit(clientArea());
    mObservacao->setObjectName(QStringLiteral("mObservacao"));
    mObservacao->setReadOnly(true);
    mObservacao->clear();
    v->addWidget(mObservacao);
    resize(520, 300);
}

} // namespace payables
