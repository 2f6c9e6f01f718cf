#include "preview_class.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "controls/form.h"
#include "description/form_error.h"
#include "loading/component_loader.h"
#include "loading/property_path.h"
#include "objects/class_registry.h"
#include "objects/component.h"
#include "rtl/identifier.h"

namespace formview {

namespace {

using namespace platform;

// Every identifier the description gives an event, in the order it first appears. A node of
// a class that is not known is passed over: loading it reports the class.
void collect_handlers(const Node& node, const ClassInfo& c, std::vector<std::string>& names)
{
    for (const Property& property : node.properties) {
        const PropertyInfo* info = find_property_path(c, property.name).property;
        if (!info || info->kind != PropertyKind::Event || property.value.type != ValueType::Ident) {
            continue;
        }
        const std::string& name = property.value.bytes;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& known) { return same_identifier(known, name); })) {
            names.push_back(name);
        }
    }
    for (const Node& child : node.children) {
        if (const ClassInfo* child_class = loadable_classes().find(child.class_name)) {
            collect_handlers(child, *child_class, names);
        }
    }
}

// A formview built with a program's units knows its window classes.
bool knows_window_classes()
{
    const std::vector<const ClassInfo*>& all = loadable_classes().classes();
    return std::any_of(all.begin(), all.end(), [](const ClassInfo* c) {
        return c->is_derived_from(TForm::static_class());
    });
}

}  // namespace

std::unique_ptr<ClassInfo> make_preview_class(const Node& tree, std::ostream& out, RootCheck check)
{
    const ClassRegistry& classes = loadable_classes();
    if (const ClassInfo* root = classes.find(tree.class_name)) {
        if (!root->is_derived_from(TForm::static_class())) {
            throw FormError(FormError::Kind::RootClassMismatch, locate(tree.source, tree.position),
                            "class " + tree.class_name + " of '" + tree.name +
                                "' is a control, not a form: formview shows forms",
                            tree.name);
        }
        // As the build checks it, so that what fails the build fails the preview the same way.
        if (check == RootCheck::AsBuilt) {
            check_component(*root, tree, classes);
        }
    } else if (knows_window_classes()) {
        find_root_class(tree.class_name, tree, classes);  // throws, suggesting a near name
    }
    std::vector<std::string> handlers;
    collect_handlers(tree, TForm::static_class(), handlers);
    std::vector<MethodInfo> methods;
    for (const std::string& name : handlers) {
        methods.push_back(MethodInfo{name, [name, &out](TObject&, TObject* sender) {
                                         const auto* component = dynamic_cast<TComponent*>(sender);
                                         out << name << '('
                                             << (component ? component->GetName() : "") << ')'
                                             << std::endl;
                                     }});
    }
    return std::make_unique<ClassInfo>(tree.class_name, &TForm::static_class(), nullptr,
                                       std::vector<PropertyInfo>{}, std::vector<FieldInfo>{},
                                       std::move(methods));
}

}  // namespace formview
