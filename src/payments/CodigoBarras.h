#pragma once
// The interleaved 2-of-5 picture of the DAR's 44-digit collection code, drawn in memory.
#include <QImage>
#include <QString>

namespace pelk::recolhimento {

// Bars of 1 and 3 modules (narrow and wide), three pixels a module, quiet zones of ten modules
// at both ends, no text under the bars; the bars are as high as the slip's picture box is in
// proportion to its width (709 of 7370), about 13 mm when the bars fill the box.
// A monochrome picture; a null picture when the text is not 44 digits or the drawing fails, with
// the reason (in Portuguese) in *motivo.
QImage desenharCodigoBarras(const QString &codigo44, QString *motivo = nullptr);

}  // namespace pelk::recolhimento
