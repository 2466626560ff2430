import pytest


def pytest_addoption(parser):
    parser.addoption("--program", required=True, help="the matchain program, for --chain --json")


@pytest.fixture(scope="session")
def program(request):
    return request.config.getoption("--program")
