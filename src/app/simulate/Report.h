#pragma once
// What a simulation leaves in its folder: milestones.csv (the game time of every
// first), balances.csv (every balance at log-spaced times) and report.html, a
// page that opens without a network: per run, the balances over time on log
// scales with the milestones marked, drawn by the project as inline SVG, and a
// table of the longest stretches with nothing new, the first migration and the
// time to see all eight forests.

#include "app/simulate/Simulator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Verdalune::App::Simulate {

std::string MilestonesCsv(const std::vector<RunResult>& runs);
std::string BalancesCsv(const std::vector<RunResult>& runs);
std::string ReportHtml(const std::vector<RunResult>& runs);

// Writes the three files into `folder` (made when missing), each whole or not at
// all; the reason when one cannot be written.
std::optional<std::string> WriteReport(const std::filesystem::path& folder, const std::vector<RunResult>& runs);

} // namespace Verdalune::App::Simulate
