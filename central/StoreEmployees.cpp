// The employee table of the store: who may log in at a project's terminals.
#include "Store.h"

namespace central {

void Store::createEmployeeSchema()
{
    m_db.exec(R"sql(
CREATE TABLE IF NOT EXISTS employees (
  project TEXT NOT NULL REFERENCES projects(code),
  number INTEGER NOT NULL,
  pin_hash TEXT NOT NULL,
  organization_id INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (project, number)
);
)sql");
}

// Upserts on (project, number). Adding the same employee again replaces the pin hash, organization
// and name instead of failing, so set-up scripts can run twice.
void Store::addEmployee(const EmployeeRecord &employee)
{
    m_db.prepare("INSERT INTO employees (project, number, pin_hash, organization_id, name) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (project, number) DO UPDATE SET "
                 "pin_hash = excluded.pin_hash, organization_id = excluded.organization_id, name = excluded.name")
        .bind(1, employee.project)
        .bind(2, employee.number)
        .bind(3, employee.pinHash)
        .bind(4, static_cast<long long>(employee.organizationId))
        .bind(5, employee.name)
        .run();
}

// Returns nullopt when the project has no employee with that number. The project in the result is
// the argument itself, and organization_id is narrowed from the stored 64-bit integer to int.
std::optional<EmployeeRecord> Store::employee(std::string_view project, long long number)
{
    auto s = m_db.prepare("SELECT pin_hash, organization_id, name FROM employees WHERE project = ?1 AND number = ?2");
    s.bind(1, project).bind(2, number);
    if (!s.step())
        return std::nullopt;
    return EmployeeRecord{std::string(project), number, s.text(0), static_cast<int>(s.integer(1)), s.text(2)};
}

} // namespace central
