// Where the left button last went down, for DragDetect: the control that
// reports a press notes it first.
#pragma once

class QPoint;

void NoteLeftButtonPress(const QPoint& globalPos);
