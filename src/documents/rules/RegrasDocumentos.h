#pragma once
// The field rules and validators of the declaration form's six document sheets, in one include.
#include "CargaTributaria.h"
#include "FiltrosValores.h"
#include "RegrasCFOP.h"
#include "RegrasCNPJModelo.h"
#include "RegrasData.h"
#include "RegrasECF.h"
#include "RegrasTalaoTransporte.h"
#include "ResultadoRegra.h"
#include "ValidadoresDocumentos.h"
