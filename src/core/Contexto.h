#pragma once
// The current-declaration context: which taxpayer is chosen and which of its declarations is
// open, with the declaration's stored state. The main window's header strip shows it (masked IE,
// "-" and the name; "MM/YYYY"; "1 - ORIGINAL" …); those texts are derived from the values here,
// never parsed back. The shell's header boxes mirror it; every lower layer reads and writes it
// here.
#include "ChaveDeclaracao.h"

#include <QObject>
#include <QString>
#include <optional>

namespace pelk {

class Contexto : public QObject {
    Q_OBJECT
public:
    static Contexto &atual();

    // ---- the taxpayer -----------------------------------------------------------------------
    void definirContribuinte(qint64 ie, const QString &nome);
    // No taxpayer: the declaration goes too.
    void limparContribuinte();
    qint64 ie() const { return m_ie; }   // 0 when none is chosen
    QString nomeContribuinte() const { return m_nome; }

    // ---- the declaration --------------------------------------------------------------------
    void definirDeclaracao(const Periodo &periodo, TipoDeclaracao tipo);
    // Keeps the taxpayer and the state tag.
    void limparDeclaracao();
    std::optional<Periodo> periodoAberto() const { return m_periodo; }
    std::optional<TipoDeclaracao> tipoAberto() const { return m_tipo; }
    // The open declaration; nullopt unless a taxpayer and a declaration are set.
    std::optional<ChaveDeclaracao> chave() const;

    // The stored ESTADO of the open declaration (the tag of the type box): "3" is read-only.
    QString tipoTag() const { return m_tipoTag; }
    void setTipoTag(const QString &t);
    bool somenteLeitura() const { return m_tipoTag == QLatin1String("3"); }

    // ---- the regime ---------------------------------------------------------------------------
    // RegimeApuracao of the declaration being worked on: the opened one's, or the one chosen for a
    // declaration being created. It is no part of the header strip and outlives it: clearing the
    // taxpayer or the declaration leaves it as it is. nullopt when none was ever chosen.
    void definirRegime(std::optional<Regime> regime) { m_regime = regime; }
    std::optional<Regime> regime() const { return m_regime; }

    // Everything empty (the regime stays, as above).
    void limpar();

    // ---- the header strip's texts -------------------------------------------------------------
    // MDIPELK.TxtContribuinte: the masked IE, "-" and the name ("" when none).
    QString contribuinte() const;
    // MDIPELK.TxtPeriodo: "MM/YYYY" ("" when none).
    QString periodo() const;
    // MDIPELK.TxtTipo: "1 - ORIGINAL" … ("" when none).
    QString tipo() const;

signals:
    void alterado();

private:
    Contexto() = default;
    qint64 m_ie = 0;
    QString m_nome;
    std::optional<Periodo> m_periodo;
    std::optional<TipoDeclaracao> m_tipo;
    QString m_tipoTag;
    std::optional<Regime> m_regime;
};

}  // namespace pelk
