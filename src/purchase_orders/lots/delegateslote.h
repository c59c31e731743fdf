#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace purchase_orders::lotes {

// Paints each row's text in the colour a function gives for it (invalid:
// the grid's own), and the focused row in white on dark blue.
class CorLinhaDelegate : public QStyledItemDelegate {
public:
    CorLinhaDelegate(std::function<QColor(int row)> cor, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // When set, an edited cell's value goes to grava(index, value) instead of
    // the model (the grid's own validation of the cell).
    void setGrava(std::function<void(const QModelIndex &, const QVariant &)> grava) { m_grava = std::move(grava); }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // Columns edited by choosing from a list: the (value, text) pairs of a
    // column, none for a column typed as text.
    using Escolhas = QList<QPair<QVariant, QString>>;
    void setEscolhas(std::function<Escolhas(const QModelIndex &)> escolhas) { m_escolhas = std::move(escolhas); }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<QColor(int)> m_cor;
    std::function<void(const QModelIndex &, const QVariant &)> m_grava;
    std::function<Escolhas(const QModelIndex &)> m_escolhas;
};

// A '1'/'0' column drawn as a check box; a click on an enabled row's box
// calls alterna(row).
class MarcaDelegate : public CorLinhaDelegate {
public:
    MarcaDelegate(std::function<QColor(int row)> cor, std::function<bool(int row)> habilitado,
                  std::function<void(int row)> alterna, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }

private:
    std::function<bool(int)> m_habilitado;
    std::function<void(int)> m_alterna;
};

// The focused-row colours of the lot grids: white on RGB #0A246A.
void coresLinhaFocada(QWidget *grade);

} // namespace purchase_orders::lotes
