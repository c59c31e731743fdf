/*
 * Switches the controls of a container between usable and locked, and lays out tool bars.
 * HabilitaControles and HabilitaEdicaoControles walk the widget tree one level at a time and call
 * themselves for nested containers; the first disables most controls, while the second passes
 * editors to HabilitaEdicao, which locks them without disabling them. Radio groups are recognised
 * by a "radioGroup" property on a group box.
 */
#include "controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace framework {

namespace {

// Direct children only: the callers decide for each child whether to go deeper.
QList<QWidget *> childWidgets(QWidget *container)
{
    return container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

// Date edits count too, because QDateTimeEdit derives from QAbstractSpinBox.
bool isEditor(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w);
}

bool isMemo(QWidget *w)
{
    return qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w);
}

void setReadOnly(QWidget *w, bool readOnly)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(readOnly);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(readOnly);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(readOnly);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        s->setReadOnly(readOnly);
    // A combo box has no read-only state; the framework's bound combos read
    // this property and ignore user changes while it is set.
    w->setProperty("readOnly", readOnly);
}

} // namespace

void HabilitaControles(QWidget *container, bool habilita)
{
    for (QWidget *child : childWidgets(container)) {
        // Editors and item views have child widgets of their own, such as the line edit inside a
        // spin box. These are internal parts and are not visited; the outer widget is switched as
        // a whole below.
        if (!childWidgets(child).isEmpty() && !isEditor(child) && !qobject_cast<QAbstractItemView *>(child))
            HabilitaControles(child, habilita);
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            edit->setReadOnly(!habilita);
        else if (isEditor(child) || qobject_cast<QAbstractButton *>(child) || qobject_cast<QAbstractItemView *>(child)
                 || (qobject_cast<QGroupBox *>(child) && child->property("radioGroup").toBool()))
            child->setEnabled(habilita);
    }
}

void HabilitaEdicaoControles(QWidget *container, bool habilita)
{
    for (QWidget *child : childWidgets(container)) {
        if (isEditor(child)) {
            HabilitaEdicao(child, habilita);
        } else if (qobject_cast<QAbstractButton *>(child)
                   || (qobject_cast<QGroupBox *>(child) && child->property("radioGroup").toBool())) {
            // A radio group is switched as a whole without visiting its buttons, since Qt disables
            // the children of a disabled widget.
            child->setEnabled(habilita);
        } else if (childWidgets(child).size() > 1) {
            HabilitaEdicaoControles(child, habilita);
        }
    }
}

void HabilitaEdicao(QWidget *controle, bool habilita)
{
    if (!controle || !isEditor(controle))
        return;
    setReadOnly(controle, !habilita);
    if (habilita) {
        // Only the editable case touches the enabled flag. It also brings back an editor that
        // something else had disabled.
        controle->setEnabled(true);
        controle->setFocusPolicy(Qt::StrongFocus);
    } else {
        controle->setFocusPolicy(isMemo(controle) ? Qt::StrongFocus : Qt::NoFocus);
    }
    QPalette palette = controle->palette();
    palette.setColor(QPalette::Base, habilita ? QColor(Qt::white) : palette.color(QPalette::Window));
    controle->setPalette(palette);
}

void HabilitaEdicaoCampo(QWidget *controle, bool habilita)
{
    HabilitaEdicao(controle, habilita);
}

// The outer index is the tag being looked for, and the first widget carrying it is placed. With
// tags 0, 1, 2, widths 30, 20, 25 and the second hidden, the first goes to 0 and the third to 30.
// A tag equal to or above the number of children is never reached, and that widget stays where it
// is.
void ReorganizaBarraFerramentas(QWidget *barra)
{
    const QList<QWidget *> controls = childWidgets(barra);
    int left = 0;
    for (int i = 0; i < controls.size(); ++i) {
        for (QWidget *w : controls) {
            bool ok = false;
            // A widget without a tag converts to 0 with ok false; testing ok keeps it from being
            // taken for tag 0.
            if (w->property("tag").toInt(&ok) == i && ok) {
                // isHidden, unlike isVisible, does not depend on the parent, so the layout also
                // works before the bar is on screen.
                if (!w->isHidden()) {
                    w->move(left, w->y());
                    left += w->width();
                }
                break;
            }
        }
    }
}

} // namespace framework
