/*
 * Switches a weapon between its clean and its bloody child object: Start and SetBloody both go
 * through Show, which changes the flag and both objects together.
 */
#include "battle/BloodyMesh.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void BloodyMesh::Register() {
    TypeRegistry::Register<BloodyMesh>("BloodyMesh")
        .Field("_mesh", &BloodyMesh::_mesh)
        .Field("_meshBloody", &BloodyMesh::_meshBloody)
        .Method("SetBloody", &BloodyMesh::SetBloody);
}

void BloodyMesh::Start() { Show(false); }

void BloodyMesh::SetBloody() { Show(true); }

void BloodyMesh::Show(bool bloody) {
    _bloody = bloody;
    // Either look may be unset; the flag changes all the same.
    if (GameObject* clean = _mesh.Get()) clean->SetActive(!bloody);
    if (GameObject* blood = _meshBloody.Get()) blood->SetActive(bloody);
}
