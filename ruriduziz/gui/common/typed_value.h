#pragma once

// A number box that takes its value when editing ends (so that a typed "10" never passes
// through 1) shows a number the project does not hold yet while the user is still typing. Every
// operation that hands the project on (saving, the recovery copy, the question before the work
// is dropped, a change of step, a build) first takes that typed value, so that what is kept is
// what the user sees.

class QAbstractSpinBox;
class QWidget;

namespace ruriduziz {

// The number box that holds the keyboard focus in `window`, also while the window itself is
// not the active one; nullptr when the focus is elsewhere or the box is read-only.
QAbstractSpinBox *focused_number_box(const QWidget *window);

// Takes the focused number box's typed text as its value. The box's own value-changed signal
// carries it, so the page writes it into the project on the very path that ending the edit
// takes; a text that is no number shows the box's value again. Nothing happens when the text
// already shows the box's value.
void take_typed_value(const QWidget *window);

} // namespace ruriduziz
