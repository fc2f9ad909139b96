#pragma once
// The current-declaration context: what the main window's header strip shows
// (taxpayer, period, type and the type's tag holding the declaration state).
// The shell's header boxes mirror it; every lower layer reads and writes it here.
#include <QObject>
#include <QString>

namespace pelk {

class Contexto : public QObject {
    Q_OBJECT
public:
    static Contexto &atual();

    // MDIPELK.TxtContribuinte: masked IE, "-" and the name.
    QString contribuinte() const { return m_contribuinte; }
    // MDIPELK.TxtPeriodo: "MM/YYYY".
    QString periodo() const { return m_periodo; }
    // MDIPELK.TxtTipo: "1 - ORIGINAL" …; its tag holds the declaration state ("3" read-only).
    QString tipo() const { return m_tipo; }
    QString tipoTag() const { return m_tipoTag; }

    void setContribuinte(const QString &t);
    void setPeriodo(const QString &t);
    void setTipo(const QString &t);
    void setTipoTag(const QString &t);
    void limpar();

    // Derived values.
    QString ie() const;             // digits of the first 12 characters of the taxpayer text
    QString periodoChave() const;   // YYYYMM from "MM/YYYY" ("" when the period is not well formed)
    QString tipoDeclaracao() const; // first character of the type text
    bool somenteLeitura() const { return m_tipoTag == QLatin1String("3"); }

signals:
    void alterado();

private:
    Contexto() = default;
    QString m_contribuinte, m_periodo, m_tipo, m_tipoTag;
};

}  // namespace pelk
