/*
 * Points EEDM_HOME at a scratch directory with the users in it, and catalogs databases through the
 * requester's own call.
 */
#include "tests/controllers/eedm/eedm_home.h"

#include <stdexcept>

#include "standins/requester/requester.h"

namespace qx::test {

EedmHome::EedmHome() : variable_("EEDM_HOME", folder_.native().string()) { WriteUsers(folder_); }

void EedmHome::Catalog(const std::string& alias, const std::string& comment,
                       uint16_t code_page) const {
  Sqlca sqlca;
  // The alias is passed twice, and the lengths go ahead of the texts.
  RqCatalog(comment.size(), 0, alias.size(), alias.size(), '0', code_page, 1, &sqlca,
            comment.c_str(), "", alias.c_str(), alias.c_str());
  if (sqlca.code != 0) throw std::runtime_error("cannot catalog " + alias);
}

}  // namespace qx::test
