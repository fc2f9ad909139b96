#pragma once
// The annexes of a declaration (periods from 07/2015): the ECF annex (fiscal coupons and their
// items, imported from PAF-ECF files) and the series-D annex (the invoices behind each series-D
// range), their workspace, their imports and their cross-checks.

namespace pelk::anexos {

// Registers the annex workspace with the declaration list and the two annex gates with the
// check chain of "Gerar Arquivo". Raises pelk::Erro when they are registered already.
void registrarAnexos();

}  // namespace pelk::anexos
