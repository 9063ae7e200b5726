#pragma once
// The reports' answers to the modules below them (services/Reports.h), which the program installs
// at start-up.

class Reports;

Reports& reportsService();
