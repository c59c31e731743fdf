#include "botoesaba.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace payables {

QToolButton *botaoTexto(const char *nome, const QString &texto, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QVector<QToolButton *> barraBotoes(QVBoxLayout *layout, QWidget *aba,
                                   std::initializer_list<std::pair<const char *, QString>> botoes)
{
    auto *barra = new QHBoxLayout;
    QVector<QToolButton *> criados;
    for (const auto &[nome, texto] : botoes) {
        criados.append(botaoTexto(nome, texto, aba));
        barra->addWidget(criados.back());
    }
    barra->addStretch(1);
    layout->addLayout(barra);
    return criados;
}

} // namespace payables
