/*
 * Declares the writers with the one signature that ExportWriter names, so the format table can
 * store them as plain function pointers and ExportDocument can call whichever the chosen row holds
 * without knowing the format.
 */
#pragma once
// One writer per exchange format; ExportFormats() lists them.

#include "export/ExportFormats.h"

namespace kelvane {

std::optional<std::string> WriteCsv(const ExportSource& source, std::string& error);
std::optional<std::string> WriteWorkbook(const ExportSource& source, std::string& error);
std::optional<std::string> WriteTectonicsFp(const ExportSource& source, std::string& error);
std::optional<std::string> WriteSg2ps(const ExportSource& source, std::string& error);
std::optional<std::string> WriteSatsi(const ExportSource& source, std::string& error);
std::optional<std::string> WriteMichael(const ExportSource& source, std::string& error);
std::optional<std::string> WriteStrikeDipRake(const ExportSource& source, std::string& error);

}  // namespace kelvane
