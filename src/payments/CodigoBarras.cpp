#include "CodigoBarras.h"

#include <zint.h>

#include <memory>

namespace pelk::recolhimento {

namespace {

struct ApagaSimbolo {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// 44 digits in pairs: 22 pairs of 18 modules, start 4 and stop 5.
constexpr int ModulosCodigo = 22 * 18 + 4 + 5;

QImage recusar(QString *motivo, const QString &texto)
{
    if (motivo)
        *motivo = texto;
    return QImage();
}

}  // namespace

QImage desenharCodigoBarras(const QString &codigo44, QString *motivo)
{
    bool digitos = codigo44.size() == 44;
    for (const QChar c : codigo44)
        digitos = digitos && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitos)
        return recusar(motivo, QStringLiteral("O código de barras do DAR deve ter 44 dígitos."));

    std::unique_ptr<zint_symbol, ApagaSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        return recusar(motivo, QStringLiteral("Não foi possível desenhar o código de barras do DAR."));
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->option_2 = 0;                 // the code carries its own check digits
    simbolo->show_hrt = 0;                 // the digitable line is printed apart
    simbolo->output_options = BARCODE_QUIET_ZONES;
    simbolo->scale = 1.5f;                 // three pixels a module
    simbolo->height = float(ModulosCodigo) * 709.0f / 7370.0f;

    const QByteArray dados = codigo44.toLatin1();
    const int erro = ZBarcode_Encode_and_Buffer(
        simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()), int(dados.size()), 0);
    if (erro >= ZINT_ERROR || !simbolo->bitmap)
        return recusar(motivo, QStringLiteral("Não foi possível desenhar o código de barras do DAR: %1")
                                   .arg(QString::fromLatin1(simbolo->errtxt)));

    // The raster is RGB, three bytes a pixel, rows without padding.
    const QImage rgb(simbolo->bitmap, simbolo->bitmap_width, simbolo->bitmap_height,
                     simbolo->bitmap_width * 3, QImage::Format_RGB888);
    QImage imagem = rgb.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    if (motivo)
        motivo->clear();
    return imagem;
}

}  // namespace pelk::recolhimento
