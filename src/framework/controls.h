#pragma once

class QWidget;

namespace framework {

// Makes the editors, buttons, check boxes, radio groups, date edits, combos
// and grids inside `container` (recursively) usable or not: line edits
// become read-only, everything else is enabled or disabled.
void HabilitaControles(QWidget *container, bool habilita);

// Makes the editors inside `container` editable or read-only, keeping them
// enabled so their text can still be read and copied; buttons, check boxes
// and radio groups are enabled or disabled. A widget with exactly one child
// widget (an editor with its inner edit) counts as a single control.
void HabilitaEdicaoControles(QWidget *container, bool habilita);

// One editor editable (white, reachable with Tab) or read-only (menu
// colour, skipped by Tab except memos, which stay reachable for scrolling).
// Acts only on line edits, memos, date edits, combos and numeric edits.
void HabilitaEdicao(QWidget *controle, bool habilita);
void HabilitaEdicaoCampo(QWidget *controle, bool habilita);

// Lays the visible widgets of a tool bar out from the left in the order of
// their "tag" property (0, 1, 2, ...); hidden ones take no room.
void ReorganizaBarraFerramentas(QWidget *barra);

} // namespace framework
