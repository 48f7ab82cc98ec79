#pragma once
// The stress tensor as the inversions handle it, and how it acts on a fault.
//
// Conventions: frame x east, y north, z up; stress compression-positive;
// principal stresses sigma1 >= sigma2 >= sigma3; shape ratio
// phi = (sigma2 - sigma3) / (sigma1 - sigma3). Only the directions of the
// shear stresses matter to the analysis, and they do not change when an
// isotropic stress is added or the tensor is scaled by a positive factor,
// so the reduced tensor has sigma1 = 1, sigma2 = phi, sigma3 = 0.
//
// Wallace–Bott: a fault slips along the shear stress resolved on its plane.
// With n the unit normal into the hanging wall, the footwall pushes the
// hanging wall along the traction -sigma n (tension-positive: +S n), whose
// part within the plane, (n . sigma n) n - sigma n, is the shear that moves
// the hanging wall. A vertical sigma1 makes normal faults.

#include <Eigen/Core>
#include <span>

#include "kinematics/FaultAxes.h"

namespace kelvane {

using StressMatrix = Eigen::Matrix3d;

// The three principal axes as the columns of a rotation (sigma1, sigma2,
// sigma3; unit vectors whose ends carry no meaning) and the shape ratio.
struct PrincipalStress {
  StressMatrix axes = StressMatrix::Identity();
  double phi = 0.5;
};

// axes * diag(1, phi, 0) * axes^T. Any phi gives a tensor: outside [0, 1]
// the axes swap places, which PrincipalStressOf sorts out.
StressMatrix ReducedTensor(const PrincipalStress& stress);

// The principal axes of a symmetric tensor, ordered from the most
// compressive, and its shape ratio (0.5 where sigma1 = sigma3).
PrincipalStress PrincipalStressOf(const StressMatrix& tensor);

Eigen::Vector3d ToEigen(const SpaceVector& v);
SpaceVector ToSpace(const Eigen::Vector3d& v);

// The shear stress that drives the hanging wall of a plane with normal n.
Eigen::Vector3d DrivingShear(const StressMatrix& tensor, const Eigen::Vector3d& n);

// The angle, in radians and signed about n, from the slip u to the driving
// shear on the fault's plane: 0 where they agree, +-pi where they are
// opposite; pi / 2 where the plane bears no shear.
double SignedMisfit(const StressMatrix& tensor, const Eigen::Vector3d& n, const Eigen::Vector3d& u);

// The unsigned misfit in degrees (0 to 180) of each fault.
std::vector<double> MisfitAngles(const StressMatrix& tensor, std::span<const FaultSlip> faults);

}  // namespace kelvane
