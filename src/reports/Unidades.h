#pragma once
// Layouts are measured in twips (1440 to the inch, 20 to the point). This is the one place where a
// twip becomes a unit of the device a page is drawn on, whatever its resolution.
#include <QRectF>

namespace pelk::relatorios {

inline constexpr double TwipsPorPolegada = 1440.0;

inline double twipsParaDispositivo(double twips, double pontosPorPolegada)
{
    return twips * pontosPorPolegada / TwipsPorPolegada;
}

inline QRectF twipsParaDispositivo(const QRectF &twips, double pontosPorPolegada)
{
    const double f = pontosPorPolegada / TwipsPorPolegada;
    return QRectF(twips.x() * f, twips.y() * f, twips.width() * f, twips.height() * f);
}

// A4 paper (the only paper code the reports use, 9), portrait, in twips.
inline constexpr int LarguraA4Twips = 11906;
inline constexpr int AlturaA4Twips = 16838;

}  // namespace pelk::relatorios
